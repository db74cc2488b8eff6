#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace {

using dialogs::Button;
using dialogs::ScriptedDialogs;

TEST(ScriptedDialogs, RecordsEveryDialogAndReturnsQueuedAnswersInOrder) {
  ScriptedDialogs d;
  ScriptedDialogs::Installed installed(d);
  d.answer(Button::No);
  d.answerInput(std::string("NEWTABLE"));
  d.answerOpen(std::vector<std::string>{"/tmp/a.gxt"});
  d.answerSave(std::nullopt);
  d.answerFolder(std::string("/tmp"));

  EXPECT_FALSE(dialogs::current().confirm("Delete?", "Caption"));
  EXPECT_EQ(dialogs::current().input({"Insert Table...", "Enter a new table name", "NEWTABLE"}), "NEWTABLE");
  dialogs::FileRequest open;
  open.filter = "GXT Files (*.gxt)|*.gxt";
  EXPECT_EQ(dialogs::current().openFiles(open), std::vector<std::string>{"/tmp/a.gxt"});
  EXPECT_EQ(dialogs::current().saveFile({}), std::nullopt);
  EXPECT_EQ(dialogs::current().chooseFolder("Folder", "/home"), "/tmp");

  ASSERT_EQ(d.shown().size(), 5u);
  EXPECT_EQ(d.shown()[0].message.caption, "Caption");
  EXPECT_EQ(d.shown()[0].message.text, "Delete?");
  EXPECT_EQ(d.shown()[0].message.kind, dialogs::Kind::Confirmation);
  EXPECT_EQ(d.shown()[0].message.buttons, (std::vector<Button>{Button::Yes, Button::No}));
  EXPECT_EQ(d.shown()[1].input.prompt, "Enter a new table name");
  EXPECT_EQ(d.shown()[2].file.filter, "GXT Files (*.gxt)|*.gxt");
  EXPECT_EQ(d.shown()[4].file.initialDir, "/home");
  EXPECT_EQ(d.pending(), 0u);
  EXPECT_TRUE(d.problems().empty());
}

TEST(ScriptedDialogs, DialogWithoutMatchingAnswerThrowsAndIsRecorded) {
  ScriptedDialogs d;
  EXPECT_THROW(d.error("Stream read error"), dialogs::UnansweredDialog);
  d.answerInput(std::string("x"));
  EXPECT_THROW(d.info("Wrong kind queued"), dialogs::UnansweredDialog);
  d.clear();
  d.answer(Button::Cancel);
  EXPECT_THROW(d.confirm("Yes or No only"), dialogs::UnansweredDialog);  // Cancel is not offered
  ASSERT_EQ(d.problems().size(), 1u);
  EXPECT_NE(d.problems()[0].find("Yes or No only"), std::string::npos);
}

TEST(ScriptedDialogs, OkModeAnswersOnlyBoxesThatOfferNothingButOk) {
  dialogs::InstalledOkDialogs d;
  EXPECT_EQ(&dialogs::current(), &d);
  dialogs::current().error("Stream read error", "Error");
  dialogs::current().plain("Done");
  EXPECT_EQ(d.messageTexts(), (std::vector<std::string>{"Stream read error", "Done"}));
  EXPECT_EQ(d.messages()[0].caption, "Error");
  EXPECT_EQ(d.messages()[0].kind, dialogs::Kind::Error);
  // A question still needs its queued answer, and other dialogs too.
  EXPECT_THROW(dialogs::current().confirm("Overwrite?"), dialogs::UnansweredDialog);
  EXPECT_THROW(dialogs::current().message({"", "Retry?", dialogs::Kind::Warning, {Button::Ok, Button::Cancel}}),
               dialogs::UnansweredDialog);
  EXPECT_THROW(dialogs::current().saveFile({}), dialogs::UnansweredDialog);
  d.answer(Button::Yes);
  EXPECT_TRUE(dialogs::current().confirm("Overwrite?"));
  EXPECT_EQ(d.problems().size(), 3u);
  d.clear();
  EXPECT_TRUE(d.shown().empty());
}

TEST(ScriptedDialogs, InstalledPutsBackThePreviousDialogs) {
  ScriptedDialogs outer, inner;
  ScriptedDialogs::Installed a(outer);
  {
    ScriptedDialogs::Installed b(inner);
    EXPECT_EQ(&dialogs::current(), &inner);
  }
  EXPECT_EQ(&dialogs::current(), &outer);
}

}  // namespace
