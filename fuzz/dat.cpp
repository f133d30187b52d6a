// The type file, parsed from memory as the loader does after reading the file; every type found is looked
// up the way the drawing code reaches it.

#include <cstdint>

#include "dat/things.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kemu::dat;
    auto things = parse_dat({data, size});
    if (!things) {
        (void)to_string(things.error());
        return 0;
    }
    for (std::size_t c = 0; c < thing_category_count; ++c) {
        const auto category = static_cast<ThingCategory>(c);
        for (std::size_t id = 0; id < things->lists[c].size(); ++id) {
            const ThingType* t = things->get(category, static_cast<std::uint16_t>(id));
            if (t == nullptr) continue;
            const std::size_t last = t->sprite_index(0, 0, 0, 0, 0, 0, 0);
            if (!t->sprites.empty() && last >= t->sprites.size()) __builtin_trap();
            (void)t->is_unflagged_field();
        }
    }
    return 0;
}
