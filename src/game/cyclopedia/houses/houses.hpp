#pragma once
// The houses' data as the cyclopedia's data layer sees it: the parsed house message, the house cache the list
// cache holds, and the house action and mutation the client sends (game/cyclopedia/houses/: numbers, action,
// records, message, cache).

#include "game/cyclopedia/houses/action.hpp"
#include "game/cyclopedia/houses/cache.hpp"
#include "game/cyclopedia/houses/message.hpp"
#include "game/cyclopedia/houses/numbers.hpp"
#include "game/cyclopedia/houses/records.hpp"
