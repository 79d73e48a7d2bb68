/*
 * Passes a colour pair on to the console's two separate settings.
 */
#include "run/colors.h"

#include "console/console.h"

void SetColors(std::uint8_t foreground, std::uint8_t background) {
    SetForeground(foreground);
    SetBackground(background);
}
