#pragma once
// The faces the screens and page layouts name (Tahoma, Verdana, MS Sans Serif,
// Arial, Times New Roman, Courier New) are not installed here: each is
// mapped, once at start-up, to an installed face of close width, so sizes
// stay as they are written and nothing is measured against a missing face.
void SustituyeFuentes();
