#pragma once

#include "platform/controls.h"
#include "platform/window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Unit_mirabund {

// The exercise's values, one set for the whole program.
extern std::array<std::string, 11> bild_tabelle; // quantity picture paths by quantity
extern std::int32_t anzahl_richtige; // right answers in the current run
extern std::int32_t aktuelle_zahl; // the quantity on screen: the answer expected

// The exercise window, the program's main window.
class TForm1 : public platform::Form {
public:
    TForm1();

    // The window that the copyright line opens.
    void set_licence_window(platform::Form& licence) { licence_window = &licence; }

    // The draw's random source: random_below(n) gives a uniform integer from 0 to n - 1. The
    // window's own is the runtime's generator, reseeded from the clock at every Start.
    void set_random_source(std::function<int(int)> random_below) { random_source = std::move(random_below); }

    // The next quantity, from 0 to the upper bound chosen in RGAuswahl.
    int get_bild_nr() const;

private:
    void FormCreate();
    void BtStartClick();
    void Edit1Change();
    void BtStopClick();
    void Label3Click();

    void describe_for_assistive_tools();
    void draw_quantity_and_load_picture();

    platform::PictureView Image1;
    platform::TextField Edit1;
    platform::Button BtStart;
    platform::Button BtStop;
    platform::TextField Edit2;
    platform::Label Label1;
    platform::Label Label2;
    platform::Label Label3;
    platform::RadioGroup RGAuswahl;

    platform::Form* licence_window = nullptr;
    std::function<int(int)> random_source;
};

} // namespace Unit_mirabund
