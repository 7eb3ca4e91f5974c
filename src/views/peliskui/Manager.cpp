/*
 * Process-wide UI settings kept in function-local statics: an opaque instance pointer, the font
 * face name with a built-in default, and the skin folder. Setting the skin folder normalises it to
 * end in a slash and clears the image cache; an empty folder is resolved lazily from the platform
 * resource folder on first read.
 */
#include "views/peliskui/Manager.h"

#include "platform/Folders.h"
#include "views/peliskui/SkinImage.h"

namespace PeliskUI {

namespace {
void* g_instance = nullptr;
QString& FontNameStorage() {
    static QString name = QStringLiteral("Open Sans Semibold");
    return name;
}
QString& SkinFolderStorage() {
    static QString folder;
    return folder;
}
}  // namespace

void Manager::SetInstance(void* instance) {
    g_instance = instance;
}
void* Manager::Instance() {
    return g_instance;
}
void Manager::SetFontName(const QString& name) {
    FontNameStorage() = name;
}
QString Manager::FontName() {
    return FontNameStorage();
}

void Manager::SetSkinFolder(const QString& folder) {
    QString value = folder;
    // Example: "skins" becomes "skins/"; empty stays empty, so the next SkinFolder read falls back
    // to the resource folder.
    if (!value.isEmpty() && !value.endsWith(QLatin1Char('/'))) {
        value += QLatin1Char('/');
    }
    SkinFolderStorage() = value;
    // Cached pictures came from the old folder.
    SkinImage::ClearCache();
}

QString Manager::SkinFolder() {
    if (SkinFolderStorage().isEmpty()) {
        // Resolved once and stored; later calls return the stored value.
        SkinFolderStorage() = QString::fromStdString(platform::ResourceFolder());
    }
    return SkinFolderStorage();
}

}  // namespace PeliskUI
