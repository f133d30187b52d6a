#pragma once
// settings.cfg in the configuration directory: loaded once at start, replaced on every save.

#include "client/settings/settings.hpp"

namespace vandel::settings {

// The settings of this run: a legacy settings.cfg of the assets directory is copied over once, then the
// file is read as strict UTF-8 and decoded. A missing file gives the defaults; one that cannot be read, is
// not UTF-8, is empty or names no settings key gives the defaults too, but is first moved aside (WARN) so
// that no later save loses it. One that decodes only in part gives what it holds and is moved aside before
// the next save over it.
Settings load_settings();

// Replaces settings.cfg; a failure is logged (ERROR "settings: save failed") and the old file stays.
void write_settings_file(const Settings& settings);

}  // namespace vandel::settings
