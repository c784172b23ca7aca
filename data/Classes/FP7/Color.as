// Flash Player 7's Color: the colour transform of a movie clip.
// A declaration for the compiler: the player itself defines the class.
intrinsic class Color {
    function Color(target:Object);
    function getRGB():Number;
    function getTransform():Object;
    function setRGB(rgb:Number):Void;
    function setTransform(transform:Object):Void;
}
