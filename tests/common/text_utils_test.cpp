/*
 * Tests small text helpers: zero padding that gives empty when the text is empty or too wide, and
 * space padding on the side chosen by the mode. It also covers the first word after leading blanks
 * and cutting to a count of characters, not bytes.
 */
#include "common/text_utils.h"

#include <gtest/gtest.h>

using namespace cadernal;

TEST(ZeroEsquerda, FillsUpToTheWidthOrGivesEmpty) {
    EXPECT_EQ(ZeroEsquerda("7", 2), "07");
    EXPECT_EQ(ZeroEsquerda("12", 2), "12");
    // A text wider than the width yields empty, not the text uncut.
    EXPECT_EQ(ZeroEsquerda("123", 2), "");
    EXPECT_EQ(ZeroEsquerda("", 2), "");
    EXPECT_EQ(ZeroEsquerda("5", 4), "0005");
}

TEST(CompletaTexto, PadsInFrontOnlyForModeE) {
    EXPECT_EQ(CompletaTexto("AB", 5, "E"), "   AB");
    EXPECT_EQ(CompletaTexto("AB", 5, "D"), "AB   ");
    EXPECT_EQ(CompletaTexto("AB", 5, ""), "AB   ");
    // Space padding never cuts, so a longer text comes back whole.
    EXPECT_EQ(CompletaTexto("ABCDE", 3, "E"), "ABCDE");
    EXPECT_EQ(CompletaTexto("JOÃO", 6, "D"), "JOÃO  "); // counts characters, not bytes
}

TEST(PrimeiraPalavra, SkipsLeadingBlanks) {
    EXPECT_EQ(PrimeiraPalavra("  MATEMÁTICA BÁSICA"), "MATEMÁTICA");
    EXPECT_EQ(PrimeiraPalavra("HISTÓRIA"), "HISTÓRIA");
    EXPECT_EQ(PrimeiraPalavra("   "), "");
    EXPECT_EQ(PrimeiraPalavra(""), "");
}

TEST(LeftChars, CutsOnCharacters) {
    EXPECT_EQ(LeftChars("EDUCAÇÃO FÍSICA", 8), "EDUCAÇÃO");
    EXPECT_EQ(LeftChars("ABC", 10), "ABC");
}
