#pragma once
// The inbound-message recorder, for building test fixtures from real play. When VANDEL_RECORD_OPCODES
// names a file, every server message the client applies is appended to it: the 8 bytes "VANDELR1",
// then per message a u32 little-endian length and the opcode with the body bytes its decoder consumed.
// Replaying the records in order through the dispatcher reproduces the applied messages.

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kemu::game::record {

inline constexpr std::string_view magic = "VANDELR1";

// One open recording file. It records inbound traffic, so it is owner-only (0600) from its first
// byte and never reached through a link.
class OpcodeRecorder {
public:
    // Creates the file, or empties an existing one, and writes the magic.
    static std::expected<OpcodeRecorder, std::string> create(const std::string& path);
    // From VANDEL_RECORD_OPCODES: nothing when it is unset or empty, or when the file cannot be made
    // (logged once).
    static std::optional<OpcodeRecorder> from_env();

    OpcodeRecorder(OpcodeRecorder&& other) noexcept;
    OpcodeRecorder& operator=(OpcodeRecorder&& other) noexcept;
    OpcodeRecorder(const OpcodeRecorder&) = delete;
    OpcodeRecorder& operator=(const OpcodeRecorder&) = delete;
    ~OpcodeRecorder();

    // Appends one record and writes it through before returning, so a crash loses at most the record
    // being written. A failed write is logged and the file cut back to its last whole record, so that the
    // records after it still read; when the cut fails too, the log says so and the recording ends (nothing
    // ever follows a torn record).
    void record(std::span<const std::uint8_t> bytes);
    // Logs how many records the file holds; the file stays open for later sessions.
    void finish() const;

    bool recording() const { return m_fd >= 0; }
    std::uint64_t count() const { return m_count; }

private:
    explicit OpcodeRecorder(int fd) : m_fd(fd) {}
    void stop();

    int m_fd = -1;
    std::uint64_t m_count = 0;  // records written so far in this process
    off_t m_whole = 0;          // where the last whole record ends
    std::vector<std::uint8_t> m_buffer;  // one record, reused
};

// The process-wide recorder: set up from the environment on the first call, once. Does nothing while
// recording is off. Network thread (the frame handling, after each applied message).
void record_opcode(std::span<const std::uint8_t> bytes);
// Logs the count when a game session ends. Does nothing when no message was recorded yet in this run
// or recording is off; it never sets the recorder up itself.
void finish_recording();

}  // namespace kemu::game::record
