#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>

namespace platform {

namespace {

// The wanted families that are among all installed ones; with none installed, Qt's own
// substitutes stand in.
QStringList installed(const QStringList& all, const QStringList& wanted)
{
    QStringList present;
    for (const QString& family : wanted)
        if (all.contains(family, Qt::CaseInsensitive))
            present.append(family);
    return present.isEmpty() ? wanted : present;
}

// A family that is not installed costs a fontconfig search at every font load, so a face
// names only its installed families, looked up once for all faces.
const QStringList& families(Face face)
{
    static const std::array<QStringList, 2> by_face = [] {
        const QStringList all = QFontDatabase::families();
        std::array<QStringList, 2> lists;
        lists[sans_serif] = installed(all, {"MS Sans Serif", "Liberation Sans", "Arial"});
        lists[arial] = installed(all, {"Arial", "Liberation Sans"});
        return lists;
    }();
    return by_face[face];
}

} // namespace

QFont design_font(Face face, int pixel_size, bool bold)
{
    QFont font;
    font.setFamilies(families(face));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

} // namespace platform
