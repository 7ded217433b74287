// VS UniSystem arcade hardware.
#pragma once

// Every power-on of a VS game: the coin, DIP switch and protection handlers.
void VsPower();
