// The widgets of the program; see the sub-folders.
namespace kv::gui {
void GuiLibraryAnchor() {}
} // namespace kv::gui
