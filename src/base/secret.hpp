#pragma once
// A string that must never reach a log line or a debug format: passwords, two-factor codes, tokens.

#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace kemu::base {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : m_value(std::move(value)) {}

    // The clear text, for the one place that must send or store it.
    const std::string& expose() const { return m_value; }
    bool empty() const { return m_value.empty(); }
    std::size_t size() const { return m_value.size(); }
    void clear() { m_value.clear(); }
    bool operator==(const Secret&) const = default;

private:
    std::string m_value;
};

}  // namespace kemu::base

template <>
struct fmt::formatter<kemu::base::Secret> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(const kemu::base::Secret&, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format("<redacted>", ctx);
    }
};
