#pragma once
// The application's painter of game pictures in the UI tree: item references drawn from the shared type
// table and the sprite store, recoloured torches and the loot pouch pictures. One lives for one paint pass.

#include <cstdint>
#include <optional>

#include "ui/paint.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::dat::spr {
struct Sprites;
}
namespace vandel::frame {
class SpriteTarget;
}

namespace vandel::chrome {

// The 64-bit item reference that item widgets build: bits 0-15 the type id, 16-31 the stack count, 32-39 the
// kind, 40 faded, 48 dimmed.
struct ItemRef {
    enum Kind : std::uint8_t { Plain = 0, Torch = 1, Pouch = 2 };
    std::uint16_t id = 0;
    std::uint16_t count = 0;
    std::uint8_t kind = Plain;
    bool faded = false;
    bool dimmed = false;

    static ItemRef decode(std::uint64_t reference);
    bool operator==(const ItemRef&) const = default;
};

class ClientSprites final : public kemu::ui::paint::SpritePainter {
public:
    ClientSprites(const kemu::dat::Things& things, const kemu::dat::spr::Sprites& sprites, std::uint32_t torch)
        : things(things), sprites(sprites), torch(torch) {}

    // Draws through the canvas's renderer; nothing on a canvas without one.
    void item(kemu::ui::paint::Canvas& canvas, std::uint64_t reference, const kemu::graphics::Rect& rect) override;
    void host(kemu::ui::paint::Canvas&, std::uint32_t, const kemu::graphics::Rect&) override {}
    // The drawing itself, into any sprite target. An id outside the table, an empty type or one without a
    // sprite for the count leaves the rectangle empty.
    void draw_item(frame::SpriteTarget& target, std::uint64_t reference, const kemu::graphics::Rect& rect) const;

    const kemu::dat::Things& things;
    const kemu::dat::spr::Sprites& sprites;
    // The flame style of torch pictures; 255 in the low byte draws torches as plain items.
    std::uint32_t torch;
};

// The painter a paint pass hands the tree: the client's sprites while both tables are loaded, else one that
// draws no item.
class ItemPainter {
public:
    ItemPainter(const kemu::dat::Things* things, const kemu::dat::spr::Sprites* sprites, std::uint32_t torch) {
        if (things && sprites) m_client.emplace(*things, *sprites, torch);
    }
    kemu::ui::paint::SpritePainter& get() {
        return m_client ? static_cast<kemu::ui::paint::SpritePainter&>(*m_client) : m_none;
    }

private:
    kemu::ui::paint::NoSprites m_none;
    std::optional<ClientSprites> m_client;
};

}  // namespace vandel::chrome
