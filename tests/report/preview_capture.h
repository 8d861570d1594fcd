#pragma once

#include <QStringList>

#include <functional>
#include <vector>

namespace cadernal::test {

// Runs `aperta` (a key press, a click) and, for every blocking report preview it opens, one
// after the other, saves the report the preview shows as a PDF and closes the preview. Answers
// each preview's pages in the order they opened; none when no preview opened.
std::vector<QStringList> PaginasDasVisualizacoes(const std::function<void()>& aperta);

// The same for a step that opens at most one preview: its pages, empty when none opened.
QStringList PaginasDaVisualizacao(const std::function<void()>& aperta);

} // namespace cadernal::test
