// Where a window just built lies on screen, in the log. UI thread.

#include "client/app/shown_log.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "ui/tree/tree.hpp"

namespace vandel::app {

void log_window_shown(const kemu::ui::tree::Ui& tree, std::string_view name) {
    if (const auto r = tree.rect(name)) {
        spdlog::info("dialogs: window shown root={} x={} y={} w={} h={}", name, r->x, r->y, r->w, r->h);
    }
}

std::string part_rect_text(const kemu::ui::tree::Ui& tree, std::string_view root, std::string_view part) {
    const auto r = tree.rect(fmt::format("{}/{}", root, part));
    return r ? fmt::format("{},{},{},{}", r->x, r->y, r->w, r->h) : std::string("-");
}

}  // namespace vandel::app
