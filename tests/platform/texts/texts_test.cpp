/*
 * Checks that format fills each %s and %d with the next argument in order, turns %% into a percent
 * sign and leaves a placeholder with no argument empty, and that a provider's texts win until
 * setProvider(nullptr).
 */
#include <gtest/gtest.h>

#include "platform/texts/texts.h"

TEST(Texts, FormatFillsPlaceholdersInOrder) {
  EXPECT_EQ(texts::format("'%s' is %d%%", {"$X", "5"}), "'$X' is 5%");
  EXPECT_EQ(texts::format("no args %s", {}), "no args ");
}

TEST(Texts, ProviderOverridesBuiltinTexts) {
  texts::setProvider([](int id) -> std::optional<std::string> {
    if (id == texts::StreamReadError) return std::string("Erreur de lecture");
    return std::nullopt;
  });
  EXPECT_EQ(texts::text(texts::StreamReadError), "Erreur de lecture");
  // The provider gives nullopt for this id, so the built-in text comes back.
  EXPECT_EQ(texts::text(texts::ListIndexError), "List index out of bounds (%d)");
  texts::setProvider(nullptr);
  EXPECT_EQ(texts::text(texts::StreamReadError), "Stream read error");
}
