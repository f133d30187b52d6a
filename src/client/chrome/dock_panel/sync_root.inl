// The template body of sync_root, kept beside its declaration.

namespace vandel::chrome::dock_panel {

// Opens `element` as a base root under "hud" at the frame, binds and lays it out alone.
void open_panel_root(ku::tree::Ui& ui, ku::AppRef app, std::string_view id, ku::tree::Element element,
                     const kemu::graphics::Rect& at, ku::input::Instant now);

template <typename Key, typename Build>
bool sync_root(ku::tree::Ui& ui, ku::AppRef app, std::string_view id, const std::optional<Key>& fresh,
               std::optional<Key>& stored, Build&& build, ku::input::Instant now) {
    const bool open = ui.is_open(id);
    // 1. The key went: the root closes.
    if (stored && !fresh) {
        ui.close(id);
        stored = fresh;
        return true;
    }
    // 2. Unchanged and open: nothing to do.
    if (stored && fresh && *stored == *fresh && open) return false;
    // 3. Neither key: a root opened by something else still goes.
    if (!stored && !fresh) {
        if (!open) return false;
        ui.close(id);
        return true;
    }
    // 4. New, changed or missing: built again from the key. An open root is replaced in place, so that its
    //    controls keep the time the player first saw them and a press held across the rebuild still clicks.
    auto [element, frame] = build(*fresh);
    open_panel_root(ui, app, id, std::move(element), frame, now);
    stored = fresh;
    return true;
}

}  // namespace vandel::chrome::dock_panel
