@rem The teacher's window of the pupils' results, for the portable folder (the zip has
@rem no Start menu): a results folder dropped on this file opens in it.
@start "" "%~dp0fraction-drill.exe" --results %*
