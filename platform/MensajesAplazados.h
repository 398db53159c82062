#pragma once
// The boxes that only tell, kept by MsgBox while a transaction guard lives.
// They are shown from this thread's event loop once the last guard has gone,
// or before the next box shown after it, never from the guard's destructor:
// a box's modal loop there, maybe while an exception unwinds, would run the
// screen's timers and handlers in the middle of the code that made the guard.

// Posts their showing to this thread's event loop, once, when a box is kept
// (Transaccion does it when its last guard goes).
void ProgramaMensajesAplazados();
// Whether a box is kept, not yet shown (tests wait for it to be shown).
bool HayMensajesAplazados();
