#pragma once

#include <QWidget>

#include <memory>
#include <utility>

namespace cadernal {

// A fresh instance of a screen, owned by `owner` as its Qt parent (for modality and
// placement) and by the answered pointer for its lifetime: the caller shows it and
// releases it when it closes, before `owner` goes away.
// Further arguments (the data module, most often) go to the screen's constructor first.
template <class TForm, class... Args> std::unique_ptr<TForm> CriaFormulario(QWidget* owner, Args&&... args) {
    return std::make_unique<TForm>(std::forward<Args>(args)..., owner);
}

} // namespace cadernal
