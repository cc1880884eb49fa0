// The firmware procedure that the serial worker runs on its thread arrives with the firmware
// update work; this file is its home.
