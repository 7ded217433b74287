// Simple commands: reset, power, VS coin and DIP switches, disk eject and side, as menus,
// hotkeys, movies and netplay send them.
#include "core/machine/commands.h"

#include "core/loaders/fds.h"
#include "core/loaders/vs_system.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/netplay/netplay.h"

void ExecuteSimpleCommand(int32_t command) {
  // The number may come from a movie file or the network: only the listed ones act.
  switch (command) {
    case SIMPLE_CMD_RESET:
      ResetConsole();
      return;
    case SIMPLE_CMD_POWER:
      PowerUpConsole();
      return;
    case SIMPLE_CMD_INSERT_COIN:
      VsInsertCoin();
      return;
    case SIMPLE_CMD_FDS_EJECT_INSERT:
      FdsEjectInsertDisk();
      return;
    case SIMPLE_CMD_FDS_SELECT_SIDE:
      FdsSelectNextSide();
      return;
    default:
      if (command >= SIMPLE_CMD_DIPSWITCH && command < SIMPLE_CMD_DIPSWITCH + 8)
        VsToggleDipSwitch(command - SIMPLE_CMD_DIPSWITCH);
      return;
  }
}

void RequestSimpleCommand(int32_t command) {
  // A movie event holds five bits and the server reads 0x80 and up as file and chat
  // commands, so a larger number would turn into something else on the way.
  if (command < 0 || command > kSimpleCommandMax) return;
  if (NetplayActive) {
    // The command takes effect when the server sends it back to every player.
    SendNetplayCommand(command, 0);
    return;
  }
  ExecuteSimpleCommand(command);
  // ResetConsole and PowerUpConsole write their own event; a second one would reset twice
  // on playback, which a board that counts resets (multicart menus) would not forgive.
  if (command != SIMPLE_CMD_RESET && command != SIMPLE_CMD_POWER) MovieRecordCommand(command);
}

void CmdPower() { RequestSimpleCommand(SIMPLE_CMD_POWER); }
void CmdReset() { RequestSimpleCommand(SIMPLE_CMD_RESET); }
void CmdInsertCoin() { RequestSimpleCommand(SIMPLE_CMD_INSERT_COIN); }

int32_t CmdEjectOrInsertFdsDisk() {
  RequestSimpleCommand(SIMPLE_CMD_FDS_EJECT_INSERT);
  return 1;
}

void CmdSwitchFdsDiskSide() { RequestSimpleCommand(SIMPLE_CMD_FDS_SELECT_SIDE); }

void ToggleDipSwitch(int32_t n) {
  if (n < 0 || n > 7) return;
  RequestSimpleCommand(SIMPLE_CMD_DIPSWITCH + n);
}
