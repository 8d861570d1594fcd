#pragma once

#include <QWidget>

#include <memory>

namespace cadernal {

// A fresh instance of a screen, owned by `owner` as its Qt parent (for modality and
// placement) and by the answered pointer for its lifetime: the caller shows it and
// releases it when it closes, before `owner` goes away.
template <class TForm>
std::unique_ptr<TForm> CriaFormulario(QWidget* owner)
{
    return std::make_unique<TForm>(owner);
}

} // namespace cadernal
