// Resource-module texts: any bytes either parse or are refused with a format
// error, and every window description parsed applies to a live window
// (offscreen) without fault, raising at most a text error.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/resources/form_reader.h"
#include "platform/resources/resource_module.h"
#include "platform/texts/texts.h"

namespace {

// A window named `name` with one component of each kind the descriptions set.
std::unique_ptr<QWidget> makeWindow(const std::string& name) {
  // The layout and every component are children of the window, so destroying the returned pointer
  // destroys them all.
  auto window = std::make_unique<QWidget>();
  window->setObjectName(QString::fromStdString(name));
  auto* layout = new QVBoxLayout(window.get());
  auto* action = new QAction(window.get());
  action->setObjectName("actOpen");
  auto* menu = new QMenu(window.get());
  menu->setObjectName("mnuFile");
  auto* label = new QLabel(window.get());
  label->setObjectName("lblText");
  auto* button = new QPushButton(window.get());
  button->setObjectName("btnOK");
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* group = new QGroupBox(window.get());
  group->setObjectName("grpOptions");
  // The check box is a child of the group, not of the window, so it is a component nested one
  // level down.
  auto* check = new QCheckBox(group);
  check->setObjectName("chkCase");
  auto* tree = new QTreeWidget(window.get());
  tree->setObjectName("lstEntries");
  tree->setColumnCount(2);
  // Only these four go into the layout; the action and the menu are children that can be found by
  // name but are not laid out.
  for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button), static_cast<QWidget*>(group),
                     static_cast<QWidget*>(tree)})
    layout->addWidget(w);
  return window;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Set before the application is constructed, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static, so the application lives for the whole run and the arguments it holds by reference
  // stay valid.
  static QApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Stays empty only when parsing raises, and then the catch returns before the module is used.
  std::optional<resources::Module> module;
  try {
    module = resources::Module::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.res");
  } catch (const resources::FormatError&) {
    return 0;
  }
  // Every id that strings() lists must look up to the very text listed with it.
  for (const auto& [id, text] : module->strings())
    if (module->string(id) != text) std::abort();
  for (const auto& [name, form] : module->forms()) {
    // The lookup must give the address of the form stored in the listing, not of a copy.
    if (module->form(name) != &form) std::abort();
    // A fresh window for each form, named after it, so no form sees changes another one made.
    auto window = makeWindow(name);
    try {
      // A text error is an accepted outcome; any other exception escapes and counts as a crash.
      resources::applyForm(window.get(), form);
    } catch (const texts::Error&) {
    }
  }
  return 0;
}
