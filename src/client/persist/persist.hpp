#pragma once
// The client's saved files in one include, for features that keep a record or a file of their own:
// - paths.hpp: the configuration and assets directories, sanitize_path_segment and every per-character
//   path; create_parent_dirs makes missing directories owner-only (use it rather than
//   std::filesystem::create_directories for anything under the configuration directory);
// - file_io.hpp: read_text (UTF-8 with Latin-1 for stray bytes), read_strict_text (both refuse a link in the
//   file's place and a file past its size), replace_file (temporary sibling, flush, rename) and the one guard
//   of every reader (set_aside_damaged): a file that could not be read or did not decode whole is moved
//   aside as `.bad` before anything is saved over it;
// - records.hpp: load_client_blob/save_client_blob, load_blob_from/save_blob_to, the per-character record
//   guard and save_list_file for the hotkey, action-bar, dock and map-mark files;
// - credentials.hpp: the remembered login, the server address, the device id and the store tokens.

#include "client/persist/credentials.hpp"
#include "client/persist/file_io.hpp"
#include "client/persist/paths.hpp"
#include "client/persist/records.hpp"
