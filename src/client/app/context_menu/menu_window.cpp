/*
 * Turns a menu's plain rows into a drawable window in two steps. shown_rows first settles
 * separators, shortcut hints and radio marks into ContextRow values, asking use_mode_of for the
 * one thing it needs from outside. context_menu_root then lays those rows out as an overlay from
 * its key alone. Both steps keep the row order, because a chosen row is reported by its index.
 */
#include "client/app/context_menu/menu_window.hpp"

#include <algorithm>

#include "client/app/context_menu/context_menu_msg.hpp"
#include "ui/widgets/menu.hpp"

namespace vandel::app::context_menu {

std::vector<ContextRow> shown_rows(const Rows& rows,
                                   const std::function<std::optional<std::uint8_t>(std::uint8_t)>& use_mode_of) {
    // A report row beside console rows stands with the ignore rows.
    const bool console_menu =
        std::ranges::any_of(rows, [](const MenuRow& r) { return r.action.kind == ContextKind::Console; });
    std::vector<ContextRow> shown;
    std::optional<std::uint8_t> previous_group;
    for (const MenuRow& r : rows) {
        ContextRow row{.label = r.label, .action = r.action};
        const std::uint8_t group =
            console_menu && r.action.kind == ContextKind::ReportRuleViolation ? 8 : context_group(r.action);
        // The first row has no previous group, so it gets no separator; groups 1, 1, 2 give one
        // line, above the third row.
        row.separator_before = previous_group && *previous_group != group;
        previous_group = group;
        if (r.action.kind == ContextKind::Look) row.hint = "Shift+Click";
        if (r.action.kind == ContextKind::Use || r.action.kind == ContextKind::UseWith) row.hint = "Right-Click";
        if (r.action == console_action(ConsoleSub::Copy)) row.hint = "Ctrl+C";
        // Text after a tab replaces any hint set above, and the label is cut before it. The cut
        // label goes into the message, so the receiver compares it as a prefix of the full one.
        if (const auto tab = row.label.find('\t'); tab != std::string::npos) {
            row.hint = row.label.substr(tab + 1);
            row.label.resize(tab);
        }
        if (r.action.kind == ContextKind::SetUseMode) {
            row.mark = 2;
            // Without a callback or a known mode the radio row is shown unselected.
            const auto mode = use_mode_of ? use_mode_of(r.action.slot) : std::nullopt;
            row.selected = mode && *mode == r.action.index;
        }
        shown.push_back(std::move(row));
    }
    return shown;
}

kemu::ui::tree::RootSpec context_menu_root(const ContextMenuKey& key) {
    namespace menu = kemu::ui::widgets::menu;
    using kemu::ui::strings::Text;
    menu::Menu m;
    for (std::size_t i = 0; i < key.rows.size(); ++i) {
        const ContextRow& row = key.rows[i];
        if (row.separator_before) m = std::move(m).separator();
        menu::MenuItem item(Text::literal(row.label));
        if (row.hint) item.shortcut = Text::literal(*row.hint);
        item.tick = row.mark;
        item.checked = row.selected;
        // i counts rows and not separators, so it still indexes the menu's own rows.
        item.msg = kemu::ui::Msg(ui_bridge::UiMsg{ContextMenuMsg{i, row.label}});
        m = std::move(m).item(std::move(item));
    }
    kemu::ui::tree::RootSpec root{std::move(m).build().named(root_name), std::nullopt,
                                  kemu::ui::tree::RootKind::overlay(), std::nullopt, std::nullopt, std::nullopt,
                                  kemu::ui::layout::RootPlacement{}};
    root.position = std::pair{key.x, key.y - 2};
    return root;
}

}  // namespace vandel::app::context_menu
