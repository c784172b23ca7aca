// Flash Player 7's Camera: a video camera.
// A declaration for the compiler: the player itself defines the class.
intrinsic class Camera {
    var activityLevel:Number;
    var bandwidth:Number;
    var currentFps:Number;
    var fps:Number;
    var height:Number;
    var index:Number;
    var keyFrameInterval:Number;
    var loopback:Boolean;
    var motionLevel:Number;
    var motionTimeOut:Number;
    var muted:Boolean;
    var name:String;
    static var names:Array;
    var quality:Number;
    var width:Number;
    static function get(index:Number):Camera;
    function setKeyFrameInterval(interval:Number):Void;
    function setLoopback(compress:Boolean):Void;
    function setMode(width:Number, height:Number, fps:Number, favorArea:Boolean):Void;
    function setMotionLevel(motionLevel:Number, timeOut:Number):Void;
    function setQuality(bandwidth:Number, quality:Number):Void;
    function onActivity(active:Boolean):Void;
    function onStatus(info:Object):Void;
}
