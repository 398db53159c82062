#pragma once
// Qt's own texts — the file and print dialogs, a text box's context menu —
// in Spanish, as every text of the program is. Once at start-up, by each
// program; true when the translation was found and installed.
bool TraduceQt();
