/*
 * Swaps spdlog's default logger for one that stores each message in memory, and puts the earlier
 * one back on destruction. Messages arrive in the sink on whichever thread logs, and lines_at
 * copies out those of one level under the same mutex. Captures that overlap must end in reverse
 * order, since each restores the logger it found.
 */
#pragma once
// Captures what spdlog's default logger writes while it lives, for tests that check log lines.

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "support/kept_log_sinks.hpp"

namespace kemu::graphics::testing {

class LogCapture {
public:
    LogCapture() : m_previous(spdlog::default_logger()) {
        m_sink = std::make_shared<Sink>();
        std::vector<spdlog::sink_ptr> sinks{m_sink};
        for (const auto& kept : vandel::testing::kept_log_sinks()) sinks.push_back(kept);
        auto logger = std::make_shared<spdlog::logger>("capture", sinks.begin(), sinks.end());
        // A new logger starts at info, which would drop debug lines before they reach the sink.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines_at(spdlog::level::level_enum level) const {
        std::lock_guard lock(m_sink->mutex);
        std::vector<std::string> out;
        for (const auto& [l, text] : m_sink->lines) {
            if (l == level) out.push_back(text);
        }
        return out;
    }

private:
    struct Sink final : spdlog::sinks::sink {
        void log(const spdlog::details::log_msg& msg) override {
            std::lock_guard lock(mutex);
            // The payload is a view that need not outlive this call, so its text is copied, with
            // no pattern applied.
            lines.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
        }
        void flush() override {}
        void set_pattern(const std::string&) override {}
        void set_formatter(std::unique_ptr<spdlog::formatter>) override {}
        mutable std::mutex mutex;
        std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;
    };
    std::shared_ptr<spdlog::logger> m_previous;
    std::shared_ptr<Sink> m_sink;
};

}  // namespace kemu::graphics::testing
