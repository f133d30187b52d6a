#pragma once
// A contact sheet of generated things, read back through the client's own readers, so a person can see
// what the generator drew (assetgen --preview).

#include "assetgen/image.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

// Every type of the category with sprites, in id order: its first pattern of phase 0 (outfits: each of the
// four directions, coloured), in a grid of 64 x 64 boxes, each pixel drawn `scale` times as large.
Image contact_sheet(const kemu::dat::Things& things, const kemu::dat::spr::Sprites& sprites,
                    kemu::dat::ThingCategory category, int scale = 1);

}  // namespace kemu::assetgen
