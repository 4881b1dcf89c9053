#include "platform/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>

namespace platform::qt {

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
        lists[int(Face::sans_serif)] = installed(all, {"MS Sans Serif", "Liberation Sans", "Arial"});
        lists[int(Face::arial)] = installed(all, {"Arial", "Liberation Sans"});
        return lists;
    }();
    return by_face[int(face)];
}

} // namespace

QFont design_font(const Font& font)
{
    QFont made;
    made.setFamilies(families(font.face));
    made.setPixelSize(font.pixel_size);
    made.setBold(font.bold);
    return made;
}

} // namespace platform::qt
