#include <QAction>
#include <QScreen>
#include <fstream>
#include <iterator>

#include "tests/textedit/ui/settings_fixture.h"
#include "textedit/ui/list_view.h"

using registry::ValueType;

namespace settings_test {

TEST_F(SettingsTest, FirstRunHasTheDefaultLayoutAndStoresEveryValueAtExit) {
  auto& w = start();
  // The description's position, moved only as far as the screen needs.
  const QRect described = describedGeometryWithin(w.window->screen()->availableGeometry());
  EXPECT_EQ(w.window->x(), described.x());
  EXPECT_EQ(w.window->y(), described.y());
  EXPECT_EQ(w.window->width(), 640);
  EXPECT_EQ(w.window->height(), 480);
  EXPECT_EQ(w.pnlNavig->width(), 209);
  EXPECT_EQ(w.lstEntries->columnWidth(0), 85);
  EXPECT_EQ(w.lstTables->height(), 172);
  EXPECT_TRUE(w.actEditRememberNames->isChecked());
  close();

  auto key = programKey();
  EXPECT_EQ(key.dataType("Language"), ValueType::Number);
  EXPECT_EQ(key.readInteger("Language"), 0);
  EXPECT_FALSE(key.valueExists("OldAssoc"));
  auto layout = programKey(true);
  struct {
    const char* name;
    int value;
  } numbers[] = {{"Width", 640},          {"Height", 480},         {"Left", described.x()},
                 {"Top", described.y()},  {"WindowState", 0},      {"pnlNavig_Width", 209},
                 {"lstEntries_Columns_0_Width", 85}, {"lstTables_Height", 172}};
  for (const auto& n : numbers) {
    EXPECT_EQ(layout.dataType(n.name), ValueType::Number) << n.name;
    EXPECT_EQ(layout.readInteger(n.name), n.value) << n.name;
  }
  EXPECT_EQ(layout.dataType("actEditRememberNames_Checked"), ValueType::String);
  EXPECT_EQ(layout.readString("actEditRememberNames_Checked"), "1");
}

TEST_F(SettingsTest, StoredLayoutIsAppliedAndAMaximisedExitKeepsTheNormalGeometry) {
  {
    auto layout = programKey(true);
    layout.writeInteger("Left", 40);
    layout.writeInteger("Top", 50);
    layout.writeInteger("Width", 700);
    layout.writeString("Height", "520");  // a number kept as text counts too
    layout.writeInteger("pnlNavig_Width", 250);
    layout.writeInteger("lstEntries_Columns_0_Width", 120);
    layout.writeInteger("lstTables_Height", 150);
  }
  auto& w = start();
  EXPECT_EQ(w.window->geometry().topLeft(), QPoint(40, 50));
  EXPECT_EQ(w.window->size(), QSize(700, 520));
  EXPECT_EQ(w.pnlNavig->width(), 250);
  EXPECT_EQ(w.lstEntries->columnWidth(0), 120);
  EXPECT_EQ(w.lstTables->height(), 150);
  w.window->show();
  w.window->showMaximized();
  QApplication::processEvents();
  close();

  auto layout = programKey(true);
  EXPECT_EQ(layout.readInteger("WindowState"), 2);
  EXPECT_EQ(layout.readInteger("Left"), 40);
  EXPECT_EQ(layout.readInteger("Width"), 700);
  EXPECT_EQ(layout.dataType("Height"), ValueType::String);  // written back as text
  EXPECT_EQ(layout.readString("Height"), "520");

  auto& again = start();
  EXPECT_TRUE(again.window->windowState() & Qt::WindowMaximized);
}

// The window description's geometry (640 x 480 at 301, 364) reaches past
// the foot of a small screen. On a first run it is kept on the screen as a
// stored geometry is, and so is the description's geometry that a switch to
// another language (the shipped French module) applies again after the
// user moved the window; what is stored at exit is what was shown.
TEST_F(SettingsTest, DescriptionGeometryIsKeptOnTheScreenAtFirstRunAndAfterALanguageSwitch) {
  std::ifstream french(std::string(SOURCE_ROOT_DIR) + "/textedit/ui/languages/french.res", std::ios::binary);
  writeModule("FRA", std::string(std::istreambuf_iterator<char>(french), {}));
  auto& w = start();
  w.window->show();
  QApplication::processEvents();
  const QRect area = w.window->screen()->availableGeometry();
  const QRect expected = describedGeometryWithin(area);
  EXPECT_EQ(QRect(w.window->pos(), w.window->size()), expected);
  EXPECT_TRUE(area.contains(QRect(w.window->pos(), w.window->size())));
  EXPECT_TRUE(area.contains(w.StatusPanel0->mapToGlobal(QPoint(0, w.StatusPanel0->height() - 1))));

  w.window->move(area.topLeft() + QPoint(3, 4));
  w.chooseLanguage(2);
  QApplication::processEvents();
  EXPECT_EQ(w.mnuEdit->title(), QString::fromUtf8("É&dition"));  // the module was applied
  EXPECT_EQ(QRect(w.window->pos(), w.window->size()), expected);
  close();
  auto layout = programKey(true);
  EXPECT_EQ(QRect(layout.readInteger("Left"), layout.readInteger("Top"), layout.readInteger("Width"),
                  layout.readInteger("Height")),
            expected);
}

// A stored size or position that does not fit the screen (a damaged value, a
// screen since removed) is kept within the screen's available area and not
// below the window's minimum, and what is stored at exit fits too.
TEST_F(SettingsTest, StoredGeometryIsKeptOnTheScreen) {
  struct Case {
    const char* what;
    int left, top, width, height;
  } cases[] = {
      {"huge size", 301, 364, 0xFFFFFF, 0xFFFFFF},
      {"far off the screen", 0x7FFFFFF, -0x7FFFFFF, 640, 480},
      {"no size", 10, 10, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto layout = programKey(true);
      layout.writeInteger("Left", c.left);
      layout.writeInteger("Top", c.top);
      layout.writeInteger("Width", c.width);
      layout.writeInteger("Height", c.height);
    }
    auto& w = start();
    w.window->show();
    const QRect area = w.window->screen()->availableGeometry();
    const QRect shown = w.window->geometry();
    EXPECT_TRUE(area.contains(QRect(w.window->pos(), w.window->size()))) << "at " << shown.x() << "," << shown.y()
                                                                         << " size " << shown.width() << "x"
                                                                         << shown.height();
    EXPECT_GE(shown.width(), w.window->minimumSizeHint().width());
    EXPECT_GE(shown.height(), w.window->minimumSizeHint().height());
    close();
    auto layout = programKey(true);
    EXPECT_LE(layout.readInteger("Width"), area.width());
    EXPECT_LE(layout.readInteger("Height"), area.height());
    EXPECT_TRUE(area.contains(QPoint(layout.readInteger("Left"), layout.readInteger("Top"))));
  }
}

// Stored sizes of the left panel and of the table list are kept within the
// window and above each part's least size: a huge one must not grow the
// window past the screen, one too large must not push the value box or the
// entry list out of the window, a negative one must not hide the lists; a
// sane one is applied as stored. What is stored at exit is what was shown.
TEST_F(SettingsTest, StoredPanelSizesAreKeptWithinTheWindow) {
  struct Case {
    const char* what;
    int stored;
    bool asStored;
  } cases[] = {{"huge", 100000, false}, {"larger than the window", 3000, false}, {"negative", -500, false},
               {"sane", 150, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto layout = programKey(true);
      layout.writeInteger("Left", 10);
      layout.writeInteger("Top", 10);
      layout.writeInteger("Width", 640);
      layout.writeInteger("Height", 480);
      layout.writeInteger("pnlNavig_Width", c.stored);
      layout.writeInteger("lstTables_Height", c.stored);
    }
    auto& w = start();
    w.window->show();
    QApplication::processEvents();
    const QRect area = w.window->screen()->availableGeometry();
    const QRect frame(w.window->pos(), w.window->size());
    EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height();
    EXPECT_EQ(w.window->size(), QSize(640, 480));  // the stored geometry, not grown
    // Every part inside the window, none below its least size.
    const QRect client = w.window->centralWidget()->rect();
    const auto inClient = [&](QWidget* part) {
      return QRect(part->mapTo(w.window->centralWidget(), QPoint(0, 0)), part->size());
    };
    for (QWidget* part : {static_cast<QWidget*>(w.pnlNavig), static_cast<QWidget*>(w.memText),
                          static_cast<QWidget*>(w.lstTables), static_cast<QWidget*>(w.lstEntries)}) {
      EXPECT_TRUE(client.contains(inClient(part))) << part->objectName().toStdString();
    }
    EXPECT_GE(w.pnlNavig->width(), w.SplitterV->MinSize);
    EXPECT_GE(w.memText->width(), w.memText->minimumSizeHint().width());
    EXPECT_GE(w.lstTables->height(), w.SplitterH->MinSize);
    EXPECT_GE(w.lstEntries->height(), w.lstEntries->minimumSizeHint().height());
    if (c.asStored) {
      EXPECT_EQ(w.pnlNavig->width(), c.stored);
      EXPECT_EQ(w.lstTables->height(), c.stored);
    }
    const int shownWidth = w.pnlNavig->width(), shownHeight = w.lstTables->height();
    close();
    auto layout = programKey(true);
    EXPECT_EQ(layout.readInteger("pnlNavig_Width"), shownWidth);
    EXPECT_EQ(layout.readInteger("lstTables_Height"), shownHeight);
    EXPECT_EQ(layout.readInteger("Width"), 640);
  }
}

TEST_F(SettingsTest, RememberNamesOptionReadsNumbersAndText) {
  struct Case {
    bool asText;
    const char* text;
    int number;
    bool checked;
  } cases[] = {{true, "0", 0, false}, {false, nullptr, 0, false}, {true, "1", 0, true},
               {false, nullptr, 7, true}, {true, "no", 0, true}};
  for (const auto& c : cases) {
    {
      auto layout = programKey(true);
      if (c.asText) {
        layout.writeString("actEditRememberNames_Checked", c.text);
      } else {
        layout.writeInteger("actEditRememberNames_Checked", c.number);
      }
    }
    EXPECT_EQ(start().actEditRememberNames->isChecked(), c.checked) << (c.asText ? c.text : "number");
    close();
    EXPECT_EQ(programKey(true).readString("actEditRememberNames_Checked"), c.checked ? "1" : "0");
  }
}

TEST_F(SettingsTest, AValueOfTheWrongTypeShowsTheRegistryError) {
  // A hand-edited binary value.
  std::ofstream(path("registry/HKEY_CURRENT_USER.reg"))
      << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Corvane Software\\Quillet Editor\\TfrmQuillet]\n"
         "\"Width\"=hex:80,02,00,00\n";
  dialogs_.answer(dialogs::Button::Ok);
  start();
  EXPECT_EQ(dialogs_.messageTexts(), std::vector<std::string>{"Invalid data type for 'Width'"});
  close();  // writing replaces the value together with its type
  EXPECT_EQ(programKey(true).dataType("Width"), ValueType::Number);
}

}  // namespace settings_test
