// Defines the global integer kyn_ui_anchor, initialised to 0.
int kyn_ui_anchor = 0;
