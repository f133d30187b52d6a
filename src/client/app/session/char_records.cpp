// The per-character records of the character in play, with the run-long guard that keeps a record that
// failed to read from being saved over.

#include "client/app/client_app.hpp"

namespace vandel {

std::optional<std::string> ClientApp::char_blob_load(std::string_view name) {
    return unreadable_records.load(character, name);
}

std::expected<void, std::error_code> ClientApp::char_blob_save(std::string_view name, std::string_view bytes) {
    return unreadable_records.save(character, name, bytes);
}

}  // namespace vandel
