// Writes the window icon as a PNG for the desktop's icon theme, so that the menu and the
// window show the same picture from one source.
#include <QImage>

#include <cstdio>

#include "mainicon.xpm"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png\n");
        return 2;
    }
    if (!QImage(mainicon_xpm).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
