#include "platform/resources/form_reader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/texts/texts.h"

namespace {

using resources::Module;

// A small window with named components of several kinds.
struct Window {
  QWidget w;
  QAction* act;
  QMenu* menu;
  QLabel* label;
  QTreeWidget* tree;
  QWidget* panel;
  QCheckBox* inner;

  Window() {
    w.setObjectName("TfrmTest");
    act = new QAction(&w);
    act->setObjectName("actOpen");
    act->setCheckable(true);
    menu = new QMenu(&w);
    menu->setObjectName("mnuFile");
    label = new QLabel(&w);
    label->setObjectName("lblName");
    tree = new QTreeWidget(&w);
    tree->setObjectName("lstItems");
    tree->setColumnCount(2);
    auto* layout = new QVBoxLayout(&w);
    panel = new QWidget(&w);
    panel->setObjectName("pnlSide");
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(panel);
    layout->addWidget(tree);
    inner = new QCheckBox(panel);
    inner->setObjectName("chkOption");
  }
};

TEST(FormReader, SetsPropertiesOfExistingComponentsByName) {
  Window win;
  Module m = Module::parse(
      "[form TfrmTest]\n"
      "TfrmTest.caption = Test Window\n"
      "TfrmTest.width = 500\n"
      "TfrmTest.height = 300\n"
      "TfrmTest.left = 10\n"
      "actOpen.caption = &Open...\n"
      "actOpen.shortcut = Ctrl+O\n"
      "actOpen.hint = Open|Open a file\n"
      "actOpen.checked = 1\n"
      "mnuFile.caption = &File\n"
      "lblName.caption = Name:\n"
      "lblName.visible = 0\n"
      "lstItems.columns.0.caption = Entry Name\n"
      "lstItems.columns.0.width = 85\n"
      "lstItems.columns.1.caption = Value\n"
      "pnlSide.height = 40\n"
      "pnlSide/chkOption.caption = &Option\n"
      "lblName.wordWrap = true\n"
      "lblName.tag = 7\n");
  EXPECT_TRUE(resources::readFormResource("TfrmTest", &m, &win.w));
  EXPECT_FALSE(resources::readFormResource("TfrmOther", &m, &win.w));
  EXPECT_EQ(win.w.windowTitle(), "Test Window");
  EXPECT_EQ(win.w.size(), QSize(500, 300));
  EXPECT_EQ(win.w.x(), 10);
  EXPECT_EQ(win.act->text(), "&Open...");
  EXPECT_EQ(win.act->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(win.act->toolTip(), "Open");
  EXPECT_EQ(win.act->statusTip(), "Open|Open a file");
  EXPECT_TRUE(win.act->isChecked());
  EXPECT_EQ(win.menu->title(), "&File");
  EXPECT_EQ(win.label->text(), "Name:");
  EXPECT_TRUE(win.label->isHidden());
  EXPECT_TRUE(win.label->wordWrap());
  EXPECT_EQ(win.label->property("tag").toInt(), 7);
  EXPECT_EQ(win.tree->headerItem()->text(0), "Entry Name");
  EXPECT_EQ(win.tree->headerItem()->text(1), "Value");
  EXPECT_EQ(win.tree->columnWidth(0), 85);
  EXPECT_EQ(win.panel->height(), 40);
  EXPECT_EQ(win.panel->maximumHeight(), 40);  // keeps its extent in the layout
  EXPECT_EQ(win.inner->text(), "&Option");

  // Applying another description changes only what it names.
  Module second = Module::parse("[form TfrmTest]\nactOpen.caption = &Ouvrir...\n");
  resources::readFormResource("TfrmTest", &second, &win.w);
  EXPECT_EQ(win.act->text(), "&Ouvrir...");
  EXPECT_EQ(win.act->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(win.label->text(), "Name:");
}

TEST(FormReader, UnknownComponentOrPropertyRaises) {
  Window win;
  Module m = Module::parse(
      "[form TfrmTest]\nlblName.caption = Before\nlblMissing.caption = x\n"
      "[form Bad]\nlblName.nonsense = 1\n"
      "[form BadValue]\nactOpen.checked = maybe\n");
  try {
    resources::applyForm(&win.w, *m.form("TfrmTest"));
    FAIL();
  } catch (const texts::Error& e) {
    EXPECT_STREQ(e.what(), "Ancestor for 'lblMissing' not found");
  }
  EXPECT_EQ(win.label->text(), "Before");  // lines before the failing one stay applied
  for (const char* form : {"Bad", "BadValue"}) {
    try {
      resources::applyForm(&win.w, *m.form(form));
      FAIL() << form;
    } catch (const texts::Error& e) {
      EXPECT_TRUE(std::string(e.what()).find("does not exist") != std::string::npos ||
                  std::string(e.what()).find("Invalid property value") != std::string::npos)
          << e.what();
    }
  }
}

TEST(FormReader, HintParts) {
  EXPECT_EQ(resources::shortHint("Open|Open a GXT file"), "Open");
  EXPECT_EQ(resources::longHint("Open|Open a GXT file"), "Open a GXT file");
  EXPECT_EQ(resources::longHint("a|b|c"), "b|c");
  EXPECT_EQ(resources::shortHint("plain"), "plain");
  EXPECT_EQ(resources::longHint("plain"), "plain");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
