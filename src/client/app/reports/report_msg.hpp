#pragma once
// What the report composers send: a verb and the composer it comes from. The composers build these
// (reports_app.cpp); the reports feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::reports {

struct ReportMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "report"};

    enum class Verb : std::uint8_t { Send, Close, Noop };
    enum class Target : std::uint8_t { Bug, RuleViolation };
    Verb verb = Verb::Noop;
    Target target = Target::Bug;
};

}  // namespace vandel::app::reports
