// Draws every skin image of the program into the folder given on the command line (the folder
// beside the executables), in the folders the names carry ("icon\tab_home.png" becomes
// icon/tab_home.png). With --app-icons it draws the program's icon for the desktop's icon theme
// instead, in every size.
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "SkinPainting.h"
#include "SkinTable.h"

namespace {

// The sizes of the program's icon in the desktop's icon theme.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Writes <folder>/hicolor/<N>x<N>/apps/varneth.png for every size.
int WriteApplicationIcons(const QString& folder) {
    int failures = 0;
    for (int side : kIconSizes) {
        const QString size = QString::number(side);
        const QString name =
            QStringLiteral("hicolor\\") + size + 'x' + size + QStringLiteral("\\apps\\varneth.png");
        if (!skins::SavePicture(skins::ApplicationIcon(side), folder, name)) {
            std::fprintf(stderr, "varneth_skins: could not write %s\n", qPrintable(name));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::strcmp(argv[1], "--app-icons") == 0;
    if (argc != 2 && !icons) {
        std::fprintf(stderr,
                     "usage: varneth_skins OUTPUT_FOLDER\n"
                     "       varneth_skins --app-icons OUTPUT_FOLDER\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    if (icons) {
        return WriteApplicationIcons(QString::fromLocal8Bit(argv[2]));
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int failures = 0;
    for (const skins::SkinEntry& entry : skins::SkinTable()) {
        if (!skins::SavePicture(entry.draw(), folder, QString::fromLatin1(entry.name))) {
            std::fprintf(stderr, "varneth_skins: could not write %s\n", entry.name);
            ++failures;
        }
    }
    if (!skins::WriteLoadingAnimation(folder)) {
        std::fprintf(stderr, "varneth_skins: could not write loading.gif\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
