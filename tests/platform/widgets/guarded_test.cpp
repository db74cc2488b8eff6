// Guarded handlers: an error a handler raises reaches the error box and the
// signal's sender goes on; handlers get the signal's arguments when they take
// them.
#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/widgets/guarded.h"
#include "tests/support/scripted_dialogs.h"

namespace {

// Three handler shapes: one that takes no arguments, one that takes the signal's bool, and one
// that throws.
class Receiver : public QObject {
 public:
  int plainCalls = 0;
  bool lastChecked = false;
  void plain() { ++plainCalls; }
  void withArgument(bool checked) { lastChecked = checked; }
  void failing() { throw std::runtime_error("Stream read error"); }
};

TEST(Guarded, ErrorOfAHandlerIsShownAndTheSignalGoesOn) {
  dialogs::ScriptedDialogs d;
  dialogs::ScriptedDialogs::Installed installed(d);
  QAction action;
  action.setCheckable(true);
  Receiver r;
  // Connected first, so the handlers after it show that its error does not stop the signal.
  widgets::connectGuarded(&action, &QAction::triggered, &r, &Receiver::failing);
  widgets::connectGuarded(&action, &QAction::triggered, &r, &Receiver::plain);
  widgets::connectGuarded(&action, &QAction::triggered, &r, &Receiver::withArgument);
  int lambdaCalls = 0;
  widgets::connectGuarded(&action, &QAction::triggered, &r, [&] { ++lambdaCalls; });

  // Queues the answer the error box needs in order to be shown.
  d.answer(dialogs::Button::Ok);
  action.trigger();

  EXPECT_EQ(d.messageTexts(), std::vector<std::string>{"Stream read error"});
  EXPECT_EQ(d.shown().at(0).message.kind, dialogs::Kind::Error);
  EXPECT_EQ(r.plainCalls, 1);
  // Triggering a checkable action checks it, and triggered passes that true on.
  EXPECT_TRUE(r.lastChecked);
  EXPECT_EQ(lambdaCalls, 1);
  // Nothing went wrong in showing the box.
  EXPECT_TRUE(d.problems().empty());
}

TEST(Guarded, AnErrorBoxThatCannotBeShownEndsOnlyTheHandler) {
  dialogs::ScriptedDialogs d;  // no answer queued: the error box itself fails
  dialogs::ScriptedDialogs::Installed installed(d);
  EXPECT_NO_THROW(widgets::guarded([] { throw std::runtime_error("Cannot create file"); }));
  // The box's failure is recorded as one problem instead of leaving guarded.
  ASSERT_EQ(d.problems().size(), 1u);
}

// The connection is tied to the receiver, so once the receiver is destroyed the second trigger
// calls nothing.
TEST(Guarded, ConnectionEndsWithTheReceiver) {
  QAction action;
  int calls = 0;
  {
    QObject receiver;
    widgets::connectGuarded(&action, &QAction::triggered, &receiver, [&] { ++calls; });
    action.trigger();
  }
  action.trigger();
  EXPECT_EQ(calls, 1);
}

}  // namespace

// One QApplication serves every test in this binary and must exist before actions and dialogs are
// made.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
