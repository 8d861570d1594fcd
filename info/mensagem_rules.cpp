/*
 * Maps the nullable 0/1 flags of a message row to whether it can be answered, which state images
 * to show and how flag cells are coloured. A null flag counts as unset for the images and as open
 * for PodeResponder. CorFlagMensagem paints null, or any value other than 0 or 1, in the zebra
 * colour.
 */
#include "info/mensagem_rules.h"

namespace cadernal {

namespace {

bool Um(const Value& flag) {
    return !flag.isNull() && flag.asInteger() == 1;
}

} // namespace

bool PodeResponder(bool haMensagem, const Value& fechado) {
    return haMensagem && (fechado.isNull() || fechado.asInteger() == 0);
}

ImagensMensagem EstadoMensagem(const Value& visto, const Value& resolvido, const Value& fechado) {
    return {Um(visto), Um(resolvido), Um(fechado)};
}

CorFlag CorFlagMensagem(const Value& flag) {
    if (flag.isNull())
        return CorFlag::Zebra;
    switch (flag.asInteger()) {
    case 1:
        return CorFlag::Verde;
    case 0:
        return CorFlag::Vermelho;
    default:
        return CorFlag::Zebra;
    }
}

} // namespace cadernal
