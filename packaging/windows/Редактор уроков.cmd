@rem The lesson editor, for the portable folder (the zip has no Start menu): a lesson
@rem dropped on this file opens in it.
@start "" "%~dp0fraction-drill.exe" --edit %*
