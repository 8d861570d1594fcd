/*
 * Checks the message rules on flag values. An answer is allowed only for an existing message whose
 * closed flag is 0 or empty. Each state image shows only for flag 1, and a flag colours the grid
 * green for 1, red for 0 and zebra otherwise.
 */
#include "info/mensagem_rules.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

TEST(PodeResponder, OnlyAnExistingMessageThatIsNotClosed) {
    EXPECT_TRUE(PodeResponder(true, Value(0)));
    EXPECT_TRUE(PodeResponder(true, Value()));
    EXPECT_FALSE(PodeResponder(true, Value(1)));
    EXPECT_FALSE(PodeResponder(true, Value(2)));
    EXPECT_FALSE(PodeResponder(false, Value(0)));
}

TEST(EstadoMensagem, EachImageOnlyForFlagOne) {
    const ImagensMensagem todos = EstadoMensagem(Value(1), Value(1), Value(1));
    EXPECT_TRUE(todos.visto && todos.resolvido && todos.fechado);
    const ImagensMensagem nenhum = EstadoMensagem(Value(0), Value(), Value(2));
    EXPECT_FALSE(nenhum.visto || nenhum.resolvido || nenhum.fechado);
}

TEST(CorFlagMensagem, GreenOneRedZeroOtherwiseZebra) {
    EXPECT_EQ(CorFlagMensagem(Value(1)), CorFlag::Verde);
    EXPECT_EQ(CorFlagMensagem(Value(0)), CorFlag::Vermelho);
    EXPECT_EQ(CorFlagMensagem(Value(2)), CorFlag::Zebra);
    EXPECT_EQ(CorFlagMensagem(Value()), CorFlag::Zebra);
}

} // namespace
} // namespace cadernal
