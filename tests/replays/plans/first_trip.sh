# A first trip: Play, dig straight down with taps and the S key, fly up on the
# jetpack (the pointer held on the robot, then the Up key), walk to the shop,
# sell, buy a build upgrade, pause and resume, and two more trips.
click 115 120
wait_s 2
for _ in 1 2 3 4 5 6 7 8; do click 247 250; wait_s 0.3; done
for _ in 1 2 3 4 5 6 7 8 9 10; do key s; wait_s 0.35; done
shot dug
hold 247 190 1
keydown Up
wait_s 2.5
key Left; wait_s 0.5
key Left; wait_s 0.5
keyup Up
wait_s 2
shot flown
# The shop stands at the left end of the surface: walk to the left border,
# digging through the ore on the way, then back to its door (x 200: a turn
# and three steps).
for _ in $(seq 24); do key a; wait_s 0.25; key a; wait_s 0.25; key Left; wait_s 0.4; done
for _ in 1 2 3 4; do key Right; wait_s 0.5; done
shot at_shop
key e
wait_s 1.5
shot panel
# The panel's first button is the robot's upgrades.
key Tab; wait_s 0.3; key Return
wait_s 1.5
shot robot_screen
key KP_Add; wait_s 0.5; key KP_Subtract; wait_s 0.5
key Insert; wait_s 1
shot bought
key Escape; wait_s 1
shot closed
key Escape; wait_s 2
shot paused
click 220 232
wait_s 2
shot resumed
# A second trip from the shop's door: down, up on the jetpack, sell again and
# look at the mining upgrades.
for _ in $(seq 10); do key s; wait_s 0.35; done
for _ in 1 2 3 4; do click 220 250; wait_s 0.3; done
press Up 3.5
wait_s 1.5
key e; wait_s 1.5
shot second_sale
key Tab; wait_s 0.3; key Tab; wait_s 0.3; key Return; wait_s 1.5
shot mining_screen
key KP_Add; wait_s 0.5; key KP_Add; wait_s 0.5; key KP_Subtract; wait_s 0.5
key Escape; wait_s 1.5
# A third trip: a shaft two cells to the right, dug with taps on the screen.
key Right; wait_s 0.5; key Right; wait_s 0.5
for _ in $(seq 14); do click 247 250; wait_s 0.3; done
for _ in $(seq 8); do key s; wait_s 0.35; done
shot third_dig
hold 247 190 3
wait_s 1
key Left; wait_s 0.5; key Left; wait_s 0.5
key e; wait_s 1.5
shot third_sale
key Escape; wait_s 1
