/*
 * Turns a Modal, taken by value, into a root description, moving its window and close message out;
 * a set dim_root picks that root's backdrop, otherwise the viewport's is used.
 */
#include "ui/widgets/modal.hpp"

namespace kemu::ui::widgets::modal {

tree::RootSpec Modal::root(Modal modal) {
    return tree::RootSpec{
        .element = tree::Element(std::move(modal.window)),
        .backdrop = modal.dim_root ? tree::Backdrop::of_root(std::move(*modal.dim_root)) : tree::Backdrop::viewport(),
        .kind = tree::RootKind::modal(),
        .on_close = std::move(modal.message),
        .enter_target = std::nullopt,
        .owner = std::nullopt,
        .placement = {},
        .modal = modal.flag,
        .host_painted = false,
        .position = modal.position,
    };
}

}  // namespace kemu::ui::widgets::modal
