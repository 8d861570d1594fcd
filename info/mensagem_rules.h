#pragma once

#include "dataset/value.h"

namespace cadernal {

// F2 opens the answer only on an existing message the office has not closed
// (FECHADO other than 0; an empty flag counts as 0).
bool PodeResponder(bool haMensagem, const Value& fechado);

// The state images of the current message.
struct ImagensMensagem {
    bool visto;     // ImagemVisto shown
    bool resolvido; // ImagemRS shown, else ImagemRN
    bool fechado;   // ImagemFS shown, else ImagemFN
};
ImagensMensagem EstadoMensagem(const Value& visto, const Value& resolvido, const Value& fechado);

// How a message flag cell (VISTO, RESOLVIDO, FECHADO) is painted.
enum class CorFlag { Verde, Vermelho, Zebra };
CorFlag CorFlagMensagem(const Value& flag);

} // namespace cadernal
