/*
 * Builds the path of a journal file. It makes the settings folder and its Pendentes subfolder when
 * missing, then names the file after the server's host and port, both made file-safe, and the
 * login's school, year and teacher ids.
 */
#include "journal/journal_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace cadernal {

namespace {

// The server's address as a file name: letters, digits, dots and dashes kept, the rest '_'.
std::string Safe(const std::string& text) {
    std::string safe;
    for (char c : text)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    return safe;
}

void MakeFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Não foi possível criar a pasta de lançamentos pendentes " + folder + ": " +
                                 std::strerror(errno));
}

} // namespace

std::string JournalFile(const std::string& settingsFolder, const std::string& host, const std::string& port,
                        const LoginContext& login) {
    MakeFolder(settingsFolder);
    const std::string folder = settingsFolder + "/Pendentes";
    MakeFolder(folder);
    // For example, host "a b:c", port "211" and ids 3, 7 and 9 give
    // a_b_c_211-escola3-ano7-prof9.db in Pendentes.
    return folder + "/" + Safe(host) + "_" + Safe(port) + "-escola" + std::to_string(login.idEmpresa) +
           "-ano" + std::to_string(login.idExercicio) + "-prof" + std::to_string(login.idProfessor) + ".db";
}

} // namespace cadernal
