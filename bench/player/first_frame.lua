-- For run.sh: when playback first (re)starts, the first frame has been handed to the video
-- output; print the wall clock then (milliseconds since the epoch) and quit.
local done = false
mp.register_event("playback-restart", function()
    if done then return end
    done = true
    local r = mp.command_native({name = "subprocess", args = {"date", "+%s%3N"},
                                 capture_stdout = true, playback_only = false})
    io.stdout:write("first-frame-epoch-ms " .. r.stdout)
    io.stdout:flush()
    mp.command("quit")
end)
