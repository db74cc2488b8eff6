// The controls placed by a window description, as the windows place them,
// and a picture of a small form holding each of them (controls_form.png in
// the test's build folder, for looking at).
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/resources/form_reader.h"
#include "texeditor/ui/controls/align_speed_button.h"
#include "texeditor/ui/controls/checkbox_32.h"
#include "texeditor/ui/controls/zyn_captionedit.h"
#include "texeditor/ui/controls/zyn_dragdrop.h"
#include "texeditor/ui/controls/zyn_edit.h"

using namespace controls;

namespace {

// A form like the ones of the program: components made by the window, their
// properties set by the description.
struct Form {
  // Controls are created by name only; their places and properties come from Description through
  // applyForm.
  Form() {
    window.setObjectName("wnd_test");
    window.resize(360, 196);
    // Children take the window's font, so every control here uses the same small font.
    window.setFont(QFont("DejaVu Sans", 8));
    window.setAutoFillBackground(true);
    panel = new QWidget(&window);
    panel->setObjectName("imgpanel");
    panel->setGeometry(200, 8, 150, 180);
    // The three caption edits get names only; their geometry comes from the description.
    for (const char* name : {"nameedit", "alphaedit", "mipmapsedit"}) {
      auto* e = new TZyn_CaptionEdit(&window);
      e->setObjectName(name);
    }
    (new TZyn_edit(panel))->setObjectName("inp_find");
    (new TZyn_edit(&window))->setObjectName("flatedit");
    (new Tcheckbox_32(&window))->setObjectName("btn_compressed");
    (new Tcheckbox_32(&window))->setObjectName("btn_pushlike");
    (new Tcheckbox_32(&window))->setObjectName("btn_flat");
    (new TAlignSpeedButton(&window))->setObjectName("btn_openimg");
    (new TAlignSpeedButton(panel))->setObjectName("btn_top");
    (new TZyn_dragdrop(&window))->setObjectName("Zyn_dragdrop1");
  }
  // get searches the whole tree under the window, panel included, and returns null when nothing of
  // that type carries the name.
  template <class T>
  T* get(const char* name) {
    return window.findChild<T*>(name);
  }
  QWidget window;
  QWidget* panel;
};

// Each key is control.property, and "imgpanel/btn_top" reaches a control inside the panel.
// Property names appear with either first-letter case (caption and Caption), and the tests expect
// both forms to take effect.
const char* const Description = R"(
[form wnd_test]
nameedit.left = 8
nameedit.top = 8
nameedit.width = 180
nameedit.height = 21
nameedit.caption = " Name"
nameedit.maxLength = 32
nameedit.text = brick_wall
alphaedit.left = 8
alphaedit.top = 36
alphaedit.width = 180
alphaedit.height = 21
alphaedit.Caption = " Alpha"
alphaedit.Options = 1
alphaedit.text = brick_wall_a
mipmapsedit.left = 8
mipmapsedit.top = 64
mipmapsedit.width = 100
mipmapsedit.height = 21
mipmapsedit.caption = " mipmaps"
mipmapsedit.Numbersonly = 1
mipmapsedit.readOnly = 1
mipmapsedit.enabled = 0
mipmapsedit.text = 9
flatedit.left = 8
flatedit.top = 92
flatedit.width = 100
flatedit.height = 21
flatedit.Flat = 1
flatedit.Alignment = taRightJustify
flatedit.text = 256
btn_compressed.left = 112
btn_compressed.top = 64
btn_compressed.width = 86
btn_compressed.height = 49
btn_compressed.caption = compressed as DXT3:
btn_compressed.checked = 1
btn_pushlike.left = 8
btn_pushlike.top = 122
btn_pushlike.width = 88
btn_pushlike.height = 25
btn_pushlike.caption = Mixed View
btn_pushlike.button = 1
btn_pushlike.checked = 1
btn_flat.left = 8
btn_flat.top = 156
btn_flat.width = 120
btn_flat.height = 20
btn_flat.caption = flat check box
btn_flat.Flat = 1
btn_flat.checked = 1
btn_openimg.left = 104
btn_openimg.top = 122
btn_openimg.width = 73
btn_openimg.height = 23
btn_openimg.caption = Open IMG
btn_openimg.Flat = 0
imgpanel/btn_top.height = 27
imgpanel/btn_top.caption = Action
imgpanel/btn_top.Align = alTop
imgpanel/inp_find.height = 21
imgpanel/inp_find.Align = alBottom
imgpanel/inp_find.text = search
Zyn_dragdrop1.active = 1
)";

}  // namespace

// Each property set in the description must be readable through the control's own accessors after
// applyForm.
TEST(ControlsForm, DescriptionSetsThePublishedProperties) {
  Form f;
  resources::Module module = resources::Module::parse(Description);
  resources::applyForm(&f.window, *module.form("wnd_test"));

  auto* name = f.get<TZyn_CaptionEdit>("nameedit");
  EXPECT_EQ(name->Caption(), " Name");
  EXPECT_EQ(f.get<QLabel>("CaptionLabel")->text(), " Name");
  // Setting the caption must not touch the window title.
  EXPECT_EQ(name->windowTitle(), "");
  EXPECT_EQ(name->maxLength(), 32);
  EXPECT_TRUE(f.get<TZyn_CaptionEdit>("alphaedit")->Options());
  EXPECT_TRUE(f.get<TZyn_CaptionEdit>("mipmapsedit")->Numbersonly());
  auto* flat = f.get<TZyn_edit>("flatedit");
  EXPECT_TRUE(flat->Flat());
  EXPECT_EQ(flat->Alignment(), taRightJustify);
  EXPECT_TRUE(f.get<Tcheckbox_32>("btn_compressed")->wordwrap());
  EXPECT_TRUE(f.get<Tcheckbox_32>("btn_pushlike")->button());
  EXPECT_FALSE(f.get<TAlignSpeedButton>("btn_openimg")->Flat());
  EXPECT_TRUE(f.get<TZyn_dragdrop>("Zyn_dragdrop1")->active());
  EXPECT_TRUE(f.window.acceptDrops());

  // The panel's search box along its foot, the button along its top.
  EXPECT_EQ(f.get<TZyn_edit>("inp_find")->Align(), alBottom);
  // In the 150 by 180 panel, the 21-high search box sits at 180 − 21 = 159 and spans the full
  // width.
  EXPECT_EQ(f.get<TZyn_edit>("inp_find")->geometry(), QRect(0, 159, 150, 21));
  // The 27-high button fills the panel's top at full width.
  EXPECT_EQ(f.get<TAlignSpeedButton>("btn_top")->geometry(), QRect(0, 0, 150, 27));
}

TEST(ControlsForm, PictureOfEachControl) {
  Form f;
  resources::Module module = resources::Module::parse(Description);
  resources::applyForm(&f.window, *module.form("wnd_test"));
  f.window.show();
  QImage shot = f.window.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The picture is saved in the test's build folder for looking at; nothing reads it back.
  shot.save(QStringLiteral(TEST_BINARY_DIR "/controls_form.png"));

  // The caption area has the button face; the text area beside it the base.
  auto* name = f.get<TZyn_CaptionEdit>("nameedit");
  QColor face = name->palette().color(QPalette::Button);
  QColor base = name->palette().color(QPalette::Base);
  // The edit's geometry is relative to the window, so adding it turns a point inside the edit into
  // a point on the window's picture; three pixels in lands inside the caption bevel.
  QPoint inCaption = name->geometry().topLeft() + name->clientRect().topLeft() + QPoint(3, 3);
  EXPECT_EQ(shot.pixel(inCaption), face.rgb());
  // Six pixels from the right end and four down falls in the text area, which is painted in the
  // base colour.
  QPoint inText = name->geometry().topLeft() + QPoint(name->width() - 6, 4);
  EXPECT_EQ(shot.pixel(inText), base.rgb());
  // The flat edit has a one-pixel edge in the mid colour.
  auto* flat = f.get<TZyn_edit>("flatedit");
  // Row 0 is the flat edit's one-pixel edge in the mid colour, and row 1 is already the base
  // colour inside it.
  EXPECT_EQ(shot.pixel(flat->geometry().topLeft() + QPoint(5, 0)), flat->palette().color(QPalette::Mid).rgb());
  EXPECT_EQ(shot.pixel(flat->geometry().topLeft() + QPoint(5, 1)), base.rgb());
}
