// How a text window opens: the server's book to read, with its writer and date; a letter to write; a house's
// list to edit. UI thread only.

#include <string>

#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/ui_bridge/roots.hpp"

namespace vandel::app::dialogs::text_windows {

void TextWindowsFeature::window_roots(std::vector<RootOpening>& roots) {
    // All three openings use this one root name, so the second string in each entry is what tells
    // them apart.
    const std::string root = std::string(ui_bridge::roots::text_window_owner) + "/0";
    // Each entry captures the feature itself and builds its request only when run, so the feature
    // must outlive the list.
    roots.push_back({root, "book", false, [this] {
                         TextWindowRequest book;
                         book.window_id = 1;
                         book.item = 1950;
                         book.writer = "Marcus Aurelianus";
                         book.date = "3.11.2026";
                         // The two literals join into one string; its only line break is the one
                         // after the first sentence.
                         book.text = "The chronicle of the meadow.\nIn the first year the stone house was built, "
                                     "and the chest in it was filled with the harvest of the fields around.";
                         open_text_window(std::move(book));
                     }});
    // Text, writer and date are not set, so the letter opens with the request's defaults for them.
    roots.push_back({root, "letter", false, [this] {
                         TextWindowRequest letter;
                         letter.window_id = 2;
                         letter.item = 2597;
                         letter.writable = true;
                         letter.max_length = 1000;
                         open_text_window(std::move(letter));
                     }});
    // Unlike the other two, this one sets no item and marks itself as a list. The text holds one
    // name per line, 23 characters in all, well within the limit of 4000.
    roots.push_back({root, "house list", false, [this] {
                         TextWindowRequest list;
                         list.window_id = 3;
                         list.list = true;
                         list.writable = true;
                         list.max_length = 4000;
                         list.text = "Brisa\nMarcus Aurelianus";
                         open_text_window(std::move(list));
                     }});
}

}  // namespace vandel::app::dialogs::text_windows
