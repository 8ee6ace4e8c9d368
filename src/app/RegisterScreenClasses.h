#pragma once

// Registers every screen class of the program by name; called once at start-up.
void RegisterScreenClasses();
