-- For run.sh: when the file ends or playback stops, print how many of the clip's frames were
-- put on the screen (decoded frames minus those the video output or the decoder dropped).
local function report()
    local decoded = mp.get_property_number("estimated-frame-number", 0)
    local dropped = mp.get_property_number("frame-drop-count", 0)
        + mp.get_property_number("decoder-frame-drop-count", 0)
    io.stdout:write(string.format("frames-shown %d\n", decoded - dropped))
    io.stdout:flush()
end
mp.add_hook("on_unload", 50, report)
